// Reports received from the keyboard or its boot loader. The reply dispatch
// is filled in with the report protocol.
#include "MainForm.h"

void TMainForm::OnReportReceived(TMessage& Message) {
    TForm::Dispatch(Message);
}
