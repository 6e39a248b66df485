#pragma once
// The base interfaces of the page framework: a view knows its controller through BaseC.

// A controller attached to a frame through BaseC. No class of the program implements it; a
// frame that is destroyed detaches whatever is attached (see TBaseFrame).
class IBaseC {
public:
    virtual ~IBaseC() = default;
    virtual void Attached() = 0;
    // Called with nullptr when the view goes away.
    virtual void SetView(void* AView) = 0;
};

class IBaseView {
public:
    virtual ~IBaseView() = default;
    virtual IBaseC* BaseC() const = 0;
    virtual void SetBaseC(IBaseC* AValue) = 0;
};
