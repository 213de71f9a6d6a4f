#pragma once

#include <QString>

// The names of the program's own files and folders, each written once. Folder names carry no
// separator.
namespace FileNames {
inline const QString LocalDataFolder = QStringLiteral("data");
inline const QString SettingsFolder = QStringLiteral("kvScrapbookSettings");
inline const QString SettingsFile = QStringLiteral("kvScrapbookSettings.stm");
inline const QString ItemTableFile = QStringLiteral("ClipboardContainer.stm");
inline const QString LayoutFile = QStringLiteral("DataLayout.stm");
inline const QString IconsFile = QStringLiteral("Icons.stm");
inline const QString TempFolder = QStringLiteral("Temp");
inline const QString VersionsFolder = QStringLiteral("Versions");
inline const QString UnzipToClipFolder = QStringLiteral("unziptoclip");
// Scratch space of the detached preview windows, a folder of its own for each window.
inline const QString DetachedPreviewsFolder = QStringLiteral("Detached");
// In the settings folder while a conversion of the side files has not gone through.
inline const QString UnfinishedConversionFile = QStringLiteral("SideFileConversion.unfinished");
// A zipped side file or side folder: the item's caption followed by these.
inline const QString ZippedFileSuffix = QStringLiteral("-File.zip");
inline const QString ZippedFolderSuffix = QStringLiteral("-Folder.zip");
} // namespace FileNames
