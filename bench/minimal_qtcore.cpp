// The yardstick of the batch start-up benchmark: a Qt Core program that starts and ends.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    return 0;
}
