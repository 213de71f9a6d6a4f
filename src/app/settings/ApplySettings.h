#pragma once

class AppContext;
class QWidget;

// The Settings command: the settings dialog, then the owners of the settings it changed follow
// them (SettingsStore::changed). Whatever the answer, the hot key the dialog may have tried is
// taken back from the stored one, and the folder watch starts again as ShellAsSource says.
void ApplySettings(AppContext &context, QWidget *parent);
