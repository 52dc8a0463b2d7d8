#include "support/UiTest.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

namespace testsupport {

void prepareUiTest(const QString& scratchDir)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CONFIG_HOME", QDir(scratchDir).filePath(QStringLiteral("config")).toUtf8());
    qputenv("TEMP", scratchDir.toUtf8());
    static bool fontDone = false;
    if (!fontDone) {
        fontDone = true;
        const int id
            = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                QApplication::setFont(QFont(families.first(), 9));
            }
        }
    }
}

} // namespace testsupport
