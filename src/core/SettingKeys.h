#pragma once

#include "Preferences.h"

// Every key of the settings document, once: section, key, type, default and range. The default
// is the one the settings dialog shows; where another reader's default differs, that reader's
// variant is named below its entry.
namespace Preferences {

inline constexpr const char *General = SettingsDocument::kGeneral;
inline constexpr const char *Email = SettingsDocument::kEmail;
inline constexpr const char *Position = SettingsDocument::kPosition;

// Sources
inline constexpr BoolSetting ClipboardAsSource{General, "ClipboardAsSource", true};
inline constexpr BoolSetting ShellAsSource{General, "ShellAsSource", false};
// Empty: the built-in extensions, all checked.
inline constexpr ListSetting ExtensionsList{General, "ExtensionsList"};
inline constexpr CheckedEntriesSetting SelectedExtensions{General, "SelectedExtensions"};
inline constexpr ListSetting FoldersList{General, "FoldersList"};
// Empty: no folder restriction. Each folder ends with a separator.
inline constexpr CheckedEntriesSetting SelectedFolders{General, "SelectedFolders"};

// Hot key and its menu. "++" (three empty parts) is no hot key.
inline constexpr TextSetting HotKey{General, "HotKey", "++"};
// Start-up registers the text as a key sequence, for which "++" is not "none".
inline constexpr TextSetting HotKeySequence = HotKey.withDefault("");
inline constexpr BoolSetting LastUsed{General, "LastUsed", true};
inline constexpr BoolSetting MostUsed{General, "MostUsed", true};
inline constexpr BoolSetting Favorites{General, "Favorites", true};
inline constexpr IntegerSetting LastUsedCount{General, "LastUsedCount", 10, {1, 25}};
inline constexpr IntegerSetting MostUsedCount{General, "MostUsedCount", 10, {1, 25}};

// What to keep
inline constexpr BoolSetting CopyText{General, "CopyText", true};
inline constexpr BoolSetting CopyEmails{General, "CopyEmails", true};
inline constexpr BoolSetting CopyURLs{General, "CopyURLs", true};
inline constexpr BoolSetting CopyHTML{General, "CopyHTML", true};
inline constexpr BoolSetting CopyRTF{General, "CopyRTF", true};
inline constexpr BoolSetting CopyGraphics{General, "CopyGraphics", true};
inline constexpr BoolSetting CopyFiles{General, "CopyFiles", true};
inline constexpr BoolSetting CopyFolders{General, "CopyFolders", true};
// 0: HTML, 1: text, 2: both.
inline constexpr ChoiceSetting HTMLStore{General, "HTMLStore", 0, 3};
// A picture goes back to the clipboard 0: after asking, 1: as a picture, 2: as a file.
inline constexpr ChoiceSetting GraphicsStore{General, "GraphicsStore", 0, 3};
// KB; 0 is no limit.
inline constexpr IntegerSetting FileSize{General, "FileSize", 0};
inline constexpr IntegerSetting FolderSize{General, "FolderSize", 0};
// MB: with no size limit, larger files and folders are kept only after asking.
inline constexpr IntegerSetting WarnLimit{General, "WarnLimit", 10};
// Executable file names whose clipboard contents are not kept.
inline constexpr ListSetting AppsNotToStore{General, "AppsNotToStore"};

// Limits; 0 is no limit.
inline constexpr IntegerSetting LimitItems{General, "LimitItems", 0};
inline constexpr IntegerSetting LimitKB{General, "LimitKB", 0};
inline constexpr IntegerSetting OlderThanDays{General, "OlderThanDays", 0};
inline constexpr IntegerSetting FileVersionsToKeep{General, "FileVersionsToKeep", 1, {1, 50}};

// Data folders
inline constexpr BoolSetting ZipFolder{General, "ZipFolder", false};
// Default: the local data folder alone, known only at run time.
inline constexpr ListSetting WorkingFolders{General, "WorkingFolders"};
// Kept in the local data folder's settings file. Default: the local data folder.
inline constexpr TextSetting CurrentWorkingFolder{General, "CurrentWorkingFolder"};

// Look and behaviour
inline constexpr TextSetting DateFormat{General, "DateFormat", "dd/mm/yyyy"};
inline constexpr TextSetting TimeFormat{General, "TimeFormat", "hh:nn"};
inline constexpr BoolSetting ShowSidebar{General, "ShowSidebar", false};
inline constexpr IntegerSetting SidebarTransparency{General, "SidebarTransparency", 200, {0, 255}};
inline constexpr BoolSetting SidebarShowIcons{General, "SidebarShowIcons", true};
// Pixels. Default: screen width less the sidebar's width less 100, known only at run time.
inline constexpr IntegerSetting SidebarLocation{General, "SidebarLocation", 0};
inline constexpr BoolSetting PlaySound{General, "PlaySound", false};
// A file name in the settings folder.
inline constexpr TextSetting SoundFile{General, "SoundFile"};
// Double click on an item 0: copies it to the clipboard, 1: opens it.
inline constexpr ChoiceSetting DoubleClickOption{General, "DoubleClickOption", 0, 2};
// 0: item list left of the preview, 1: above it.
inline constexpr ChoiceSetting Layout{General, "Layout", 0, 2};
inline constexpr IntegerSetting MainSplitterVertical{General, "Main Splitter Vertical", 450};
inline constexpr IntegerSetting MainSplitterHorizontal{General, "Main Splitter Horizontal", 450};
inline constexpr BoolSetting Aero{General, "Aero", true};
// Pixels, the font size of the text preview.
inline constexpr IntegerSetting ClippedTextSize{General, "ClippedTextSize", 10, {6, 76}};
// 1: the research view at start; anything else the default view.
inline constexpr IntegerSetting ActiveLevel{General, "ActiveLevel", 2};
inline constexpr BoolSetting kvScrapbookActive{General, "kvScrapbookActive", true};
inline constexpr ListSetting Groups{General, "Groups"};
inline constexpr TextSetting Language{General, "Language", "English"};
// At most 25 characters.
inline constexpr TextSetting UserName{General, "UserName"};

// Start, confirmations, progress
inline constexpr BoolSetting StartMinimize{General, "StartMinimize", false};
inline constexpr BoolSetting StartWizard{General, "StartWizard", true};
inline constexpr BoolSetting ShowTaskbarEntry{General, "ShowTaskbarEntry", false};
inline constexpr BoolSetting ShowProgressPopup{General, "ShowProgressPopup", true};
inline constexpr BoolSetting ConfirmDelete{General, "ConfirmDelete", true};
inline constexpr BoolSetting ConfirmExit{General, "ConfirmExit", false};
inline constexpr BoolSetting MinimizeX{General, "MinimizeX", false};
inline constexpr BoolSetting CheckVersionStartup{General, "CheckVersionStartup", false};
// The product's FAQ page; also the first item ever kept after the user's own.
inline constexpr TextSetting FaqAddress{General, "FaqAddress", "https://www.stow.it/faq.html"};

// Social network
// A date in the system's short date format; empty is shown as "N/A".
inline constexpr TextSetting AccessTokenExpiration{General, "AccessTokenExpiration"};
inline constexpr TextSetting AccessToken{General, "AccessToken"};
// Where the secret service keeps the token; set, the token itself is not in the document.
inline constexpr TextSetting AccessTokenSecret{General, "AccessTokenSecret"};

// Mail account
inline constexpr TextSetting EmailName{Email, "Name"};
// Mail sent without a name set goes out under this one.
inline constexpr TextSetting MailSenderName = EmailName.withDefault("Sent By Stow.it");
inline constexpr TextSetting EmailAddress{Email, "Email"};
inline constexpr TextSetting EmailPassword{Email, "Pass"};
// Where the secret service keeps the password; set, the password itself is not in the document.
inline constexpr TextSetting EmailPasswordSecret{Email, "PassSecret"};
inline constexpr TextSetting EmailServer{Email, "Server"};
inline constexpr IntegerSetting EmailPort{Email, "Port", 25};
inline constexpr BoolSetting EmailSSL{Email, "SSL", false};

// Main window placement, written at close. Left and Top default to the centre of the screen,
// known only at run time.
inline constexpr BoolSetting WindowMaximized{Position, "Maximized", false};
inline constexpr IntegerSetting WindowWidth{Position, "Width", 1000};
inline constexpr IntegerSetting WindowHeight{Position, "Height", 720};
inline constexpr IntegerSetting WindowLeft{Position, "Left", 0};
inline constexpr IntegerSetting WindowTop{Position, "Top", 0};

// The extensions the Sources page starts with, sorted, all checked.
QStringList BuiltInExtensions();

} // namespace Preferences
