#pragma once
// The checked and unchecked box pictures drawn in check cells.
#include <QPixmap>

QPixmap checkPicture(bool checked);
