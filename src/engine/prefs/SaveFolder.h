#pragma once

namespace fw {

// A write to the save file has committed. On the desktop the file is on disk
// already; in the browser the save folder lives in memory, and the page copies it
// to its lasting storage now, so a reload or a closed tab loses nothing written.
// Every writer of the save file calls it: the preference store, analytics and the
// reminder schedule.
void SaveFolderWritten();
// How many such writes were handed on since the program started.
unsigned long SaveFolderWrites();

} // namespace fw
