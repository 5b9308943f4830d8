#pragma once

#include <QString>

#include <functional>
#include <memory>

class clReplayStation;

// The passport reader as the editors' tests use it: a station whose
// reservation editors read passports, a zone of a document of our own, and
// the reader typing a zone into its input dialog.
class clScanTyping
{
public:
    // A station against the local booking server with the editors'
    // services, the lookup lists, English texts and the passport reader on;
    // null when the station could not be made ready.
    static std::unique_ptr<clReplayStation> station();
    // A Dutch passport of our own with its check digits worked out by hand.
    static QString passport();
    // Types the zone into the reader's input dialog, which closes by itself,
    // once the dialog is shown and ready says so (it may act meanwhile).
    static void type(const QString &typed, const std::function<bool()> &ready = [] { return true; });
};
