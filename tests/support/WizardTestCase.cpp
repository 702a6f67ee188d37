/*
 * Scripts the message boxes before the wizard starts and checks them after its shutdown.
 */
#include "WizardTestCase.h"

#include <QTest>

void WizardTestCase::init()
{
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
    m_wizard = std::make_unique<WizardFixture>();
    m_wizard->Start();
}

void WizardTestCase::cleanup()
{
    m_wizard.reset();
    END_MESSAGE_BOXES(m_boxes);
}
