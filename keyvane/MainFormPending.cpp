// Set-up steps of the editors that the constructor and FormClose call. Each
// editor moves its step into its own file and removes it here.
#include "MainForm.h"
