#pragma once

#include <QPixmap>

// The small pictures of the flag columns, drawn by the program itself.
enum class SmallImage { Protected, Reminder, Favorite };

QPixmap SmallImagePixmap(SmallImage image);
