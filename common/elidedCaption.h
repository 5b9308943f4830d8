#pragma once

class QLabel;
class QString;

// A caption the program fills at run time from the hostel's own data (a
// guest field's name, say) in a label of fixed width: what does not fit
// ends in "…" and the whole text becomes the tool tip. The text is shown
// as it stands, never read as markup.
void setElidedCaption(QLabel *label, const QString &text);
