#pragma once

// Draws the user's eye to the application when something they waited for has finished.
class AttentionRequester
{
public:
    virtual ~AttentionRequester() = default;

    virtual void requestAttention() = 0;
};
