#pragma once
// A disk that fills up on demand, for the database's files: every file the
// database library opens goes through a wrapper whose writes fail as on a
// full disk once told to.

namespace scriptedrun {

// Makes the wrapper the database library's default; before any database opens.
bool InstallFullDisk();
// From now on every database write fails with "database or disk is full".
void FillTheDisk();

} // namespace scriptedrun
