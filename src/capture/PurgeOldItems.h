#pragma once

class AppContext;

// Deletes, with their side files, the unprotected items last used before 00:00 of the day
// OlderThanDays days ago; saves the item table once at the end when it deleted anything.
void PurgeOldItems(AppContext &context);
