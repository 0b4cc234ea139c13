#pragma once

#include <QColor>

// The colours the application adds to the style's palette, named once.
namespace AppColors {

// What failed: the status badge's warning sign and a failed row's message.
inline QColor failure()
{
    return QColor(0xe0, 0x1b, 0x24);
}

// A failure told in text on the window's background: a shade darker, for contrast.
inline QColor failureText()
{
    return QColor(0xc0, 0x1c, 0x28);
}

} // namespace AppColors
