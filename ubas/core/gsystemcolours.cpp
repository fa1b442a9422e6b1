#include "gsystemcolours.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// A colour of the palette as a colour number (blue, green and red bytes from
// high to low). Without a GUI application there is no palette to ask: the
// system's classic value stands in.
GColor paletteColour(QPalette::ColorRole role, GColor classic)
{
    if (!qGuiApp)
        return classic;
    const QColor colour = QGuiApplication::palette().color(QPalette::Active, role);
    return GColor(colour.red()) | (GColor(colour.green()) << 8) | (GColor(colour.blue()) << 16);
}

}  // namespace

GColor SystemButtonFace()
{
    return paletteColour(QPalette::Button, 0xC0C0C0);
}

// QPalette::Dark is the role that holds the button shadow.
GColor SystemButtonShadow()
{
    return paletteColour(QPalette::Dark, 0x808080);
}
