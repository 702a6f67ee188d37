#pragma once

#include <QString>

// The program's message box texts as the user reads them, pinned once for
// every test that expects them; odd spelling and spacing are the program's own.
namespace MessageTexts {

inline const QString MissingFiles = QStringLiteral(
    "The program is unable to locate the necessary files to run the program \t\t\tPlease reinstall the program");
inline const QString UnableToOpenDataFile = QStringLiteral("Unable to open data file");
inline const QString NoConfiguration =
    QStringLiteral("Tessaline Migration Sizer for cc:Mail is not able to suggest a configuration!\n\n");
inline const QString ConnectionWarning = QStringLiteral(
    "Orvane Configurator may not work because internet connection is not available.\n Click OK to continue the "
    "program.The solution list may contain invalid configurations. \n Click Cancel to exit the program");
inline const QString MailboxSize = QStringLiteral("Please enter an integer between 2 and 100 for Mailbox Size");

// The toolkit's own messages for a field that does not read as an integer in range.
inline const QString NotAnInteger = QStringLiteral("Please enter an integer.");
inline QString IntegerBetween(int low, int high)
{
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

}
