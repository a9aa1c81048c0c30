#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <utility>

#include "tests/support/ScriptedDesktop.h"

namespace xui::testing {

// A modal answer that does what a person does: the dialog is shown (so it starts up), `act`
// works it (and ends it, or the answer fails the test and rejects it), and the dialog's result
// goes back.
inline ScriptedDesktop::ModalAnswer Operate(std::function<void(QDialog&)> act) {
    return [act = std::move(act)](zkv3d::WindowHandle handle) {
        auto* dialog = qobject_cast<QDialog*>(static_cast<QObject*>(static_cast<QWidget*>(handle)));
        if (dialog == nullptr) {
            ADD_FAILURE() << "the modal window is no dialog";
            return 0;
        }
        dialog->show();
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
        return dialog->result() == QDialog::Accepted ? 1 : 0;
    };
}

}  // namespace xui::testing
