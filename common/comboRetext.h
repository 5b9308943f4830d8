#pragma once

#include "clDict.h"

class QComboBox;

// Gives each entry of a box the text its data (read as text) has in the new
// texts, after a language change; an entry the texts do not know keeps its
// text. Entries, their order and the selection stay.
void retextComboByData(QComboBox *box, const clDict &texts);
