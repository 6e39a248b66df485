/*
 * Routes ShowModalForm through a replaceable handler kept in a function-local static; while it is
 * empty, AForm's own ShowModal runs.
 */
#include "uModalHook.h"

#include "uForms.h"

#include <utility>

namespace {

TModalHandler& Handler() {
    static TModalHandler handler;
    return handler;
}

} // namespace

int ShowModalForm(TForm& AForm) {
    if (Handler())
        return Handler()(AForm);
    return AForm.ShowModal();
}

TModalHandler SetModalHandler(TModalHandler AHandler) {
    return std::exchange(Handler(), std::move(AHandler));
}
