#pragma once
// The root of every object that raises events, and the event type whose only argument is the
// sender. Shared by the model (which knows nothing of widgets) and the component layer, so a
// unit may use both.
#include <functional>

// The sender of an event. Components and the model's lists derive from it; a handler that
// needs the concrete class casts with dynamic_cast.
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// An event handler; the sender is the object that raised the event. Unset means no handler.
using TNotifyEvent = std::function<void(TObject* Sender)>;
