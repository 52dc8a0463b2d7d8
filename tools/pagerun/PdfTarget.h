#pragma once

#include <QString>

// Where pagerun may write a PDF. pagerun runs beside the program, not inside it, and knows nothing of
// its state but what the settings file says: a PDF written by mistake over one of the program's own
// files would destroy the scorekeeper's data, so the names the program keeps its data under are
// refused, as is any file that is there and is not a PDF.
namespace pagerun {

// The working database the settings file names: "tally.mdb" in the folder of its key Current in
// section Directory. Empty when the settings name no folder.
QString settingsWorkingDatabase();

// Empty when a PDF may be written at path; otherwise the message that refuses it, naming the file.
// Refused: the working database of the settings file and its journal (also through a link or under
// another name of the same file), the system backup "Tallybak.mdb" and the kept copies
// "Tallykept*.mdb" (by name, in any folder, whether or not they are there), anything but a regular
// file or a link, and a file that is there (links followed) and does not begin as a PDF does.
QString refusedPdfTarget(const QString& path);

} // namespace pagerun
