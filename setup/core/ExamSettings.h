// The exam-wide settings of the settings menu: each change sets the application member and its key.
#pragma once

class CQMKApp;

namespace qmk {

// The backup interval takes effect at once; an interval below 1 falls back to 50 and that is what is
// stored. Accepting it also turns the background refresh on for the rest of the run (not stored).
void ApplyAutoBackupNum(CQMKApp& app, int interval);

// The number of exam-number digits read from a sheet.
void ApplyCodeNum(CQMKApp& app, int digits);

// Whether closing certain windows switches the main window back to its first background picture.
void ApplyBackgroundChange(CQMKApp& app, bool on);
// The stored switch: on only for exactly "TRUE".
bool StoredBackgroundChange();

} // namespace qmk
