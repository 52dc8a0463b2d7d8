#include "platform/ui/Colors.h"

#include "platform/Twips.h"

namespace platform {

QColor colorFromOle(qint32 ole)
{
    return QColor(oleRed(ole), oleGreen(ole), oleBlue(ole));
}

qint32 oleFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return oleRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace platform
