#pragma once

struct DataFolders;

// Creates the working folder (with missing parents), the settings, Temp, Versions and
// "unziptoclip" folders. False when the working or the Temp folder cannot be had.
bool CreateDataFolders(const DataFolders &folders);

// Removes the preview pages of the last run and the self-update's leftovers beside the executable.
void DeleteLeftovers(const DataFolders &folders);
