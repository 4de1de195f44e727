// Key functions as the window shows them: short labels, descriptions in the
// chosen language, and the usage names read at start-up.
#include "KeyFunctionDescription.h"
#include "KeyFunctionLabel.h"
#include "MainForm.h"

// Function is dereferenced without a check, so callers must pass a non-null pointer; the int
// argument is ignored and the label depends on the function alone.
void TMainForm::KeyFunctionLabel(const KeyFunction* Function, int, std::string& Out) {
    Out = keyfunc::KeyFunctionLabel(*Function);
}

void TMainForm::KeyboardKeyShortName(std::uint8_t Usage, std::string& Out) {
    Out = keyfunc::KeyboardKeyShortName(Usage);
}

void TMainForm::ConsumerKeyShortName(std::uint16_t Usage, std::string& Out) {
    Out = keyfunc::ConsumerKeyShortName(Usage);
}

// The description, unlike the label, uses Context, the usage names held in KeyNames and a callback
// into LookupText, so its wording follows the language file loaded last; Function must be
// non-null.
void TMainForm::KeyFunctionDescription(const KeyFunction* Function, int Context, std::string& Out) {
    Out = keyfunc::KeyFunctionDescription(*Function, Context, KeyNames,
                                          [this](int Id) { return LookupText(Id); });
}

void TMainForm::LoadConsumerKeyNames() {
    KeyNames.LoadConsumerKeyNames();
}

void TMainForm::LoadKeyboardKeyNames() {
    KeyNames.LoadKeyboardKeyNames();
}

// The long names come from KeyNames and so depend on the two Load calls above, while the short
// names come from keyfunc without them.
void TMainForm::KeyboardKeyName(std::uint8_t Usage, std::string& Out) {
    Out = KeyNames.KeyboardKeyName(Usage);
}

void TMainForm::ConsumerKeyName(std::uint16_t Usage, std::string& Out) {
    Out = KeyNames.ConsumerKeyName(Usage);
}
