#pragma once

#include <QString>
#include <QStringList>

// The till that the sale-kill test kills: the test program started again
// with a worker argument. It logs in to the installation the test made,
// through the login window, and sells on the sale screen for as long as it
// lives: scans a few lines, sometimes pauses, completes the sale through
// the payment dialog, and starts over. It is only ever ended by SIGKILL.
//
// One line on stdout per event, written straight to the file descriptor
// (nothing buffered that a kill could lose) once the event is durable or
// about to start:
//   ready <receipt number shown>              logged in, the screen is up
//   scan <barcode>                            about to scan
//   shown <line id> <product> <qty> <amount>  the line is on screen, committed
//   idle                                      about to pause
//   booking <receipt number shown>            about to complete the sale
//   booked <receipt number stored>            the sale is stored
//   prompt <text>                             a message box the till showed
//   error <text>                              the worker cannot go on
class SaleKillWorker
{
public:
    static constexpr const char* Argument = "--sale-kill-worker";

    // The worker's command line after Argument: the installation's folder,
    // the user and password to log in with, the barcodes to scan and the
    // seed of its choices.
    static QStringList arguments(const QString& root, const QString& user, const QString& password,
                                 const QStringList& barcodes, quint64 seed);

    // Runs the worker from the program's arguments; returns only when it
    // cannot go on (with a non-zero exit code).
    static int run(const QStringList& arguments);
};
