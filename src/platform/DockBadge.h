#pragma once

// The number shown on the application's launcher icon: the files of a batch still to convert.
class DockBadge
{
public:
    virtual ~DockBadge() = default;

    // A count of 1 or more is shown in decimal; 0 (or less) removes the badge.
    virtual void setCount(int count) = 0;
};
