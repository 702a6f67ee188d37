#pragma once

// What a page may ask of the wizard that shows it; the pages know the frame
// only as this.
class WizardFrame {
public:
    virtual ~WizardFrame() = default;

    virtual void EnableNext(int enable) = 0;
    // Takes a page into the road that Next and Back walk (1), or out of it (0).
    virtual void SetPageEnabled(int index, unsigned enabled) = 0;
    // Ends the wizard as Close does.
    virtual void Close() = 0;
};
