/*
 * Defines the interface's defaulted virtual destructor, its only out-of-line member.
 */
#include "clReservationEditor.h"

clReservationEditor::~clReservationEditor() = default;
