#pragma once

#include <QString>

// The frame of a report markup file, the file every report writer fills and the print program shows.
namespace APPGLOB {

// The full name of a report file that does not exist yet: "TVN" and a counter from 10000 in the
// work-file folder (platform::tempDir()), with ".TMP", or with the extension given (a leading dot
// added when it has none). The first name nothing in the folder holds; the file is not created.
QString gmGetTempFileName(const QString& extension = {});

} // namespace APPGLOB
