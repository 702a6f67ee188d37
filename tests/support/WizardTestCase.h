#pragma once

#include "ScriptedMessageBoxes.h"
#include "WizardFixture.h"

#include <QObject>

#include <memory>

// Base of the test classes that drive the real wizard: every case starts a
// fresh run with scripted message boxes, and ends by shutting the run down
// and checking that the script was followed. A class with more to prepare
// declares its own init() and calls this one first.
class WizardTestCase : public QObject {
    Q_OBJECT
protected slots:
    void init();
    void cleanup();

protected:
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<WizardFixture> m_wizard;
};
