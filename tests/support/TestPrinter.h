#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A thermal printer on the network, for tests: listens on port 9100 of an
// address of its own on loopback (127.x.y.z, drawn at random, so that tests
// running side by side, or a printer switched off and on again, never meet
// another's port; 127.0.0.1 and any free port if the system refuses),
// takes each connection as one job and answers the printer's status
// questions (DLE EOT) as it reads them. Runs on a thread of its own, since
// the till waits for the printer without running its event loop.
class TestPrinter
{
public:
    enum class Mode
    {
        Ready,     // reads and answers "can print"
        PaperOut,  // reads and answers "paper end"
        NotReading // accepts the connection and then reads nothing
    };

    TestPrinter();
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    bool isListening() const { return m_listen >= 0; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    void setMode(Mode mode) { m_mode = mode; }
    // Stops listening (a printer switched off) and starts again on the same
    // port.
    void stop();
    bool start();

    // The jobs whose connection has ended, oldest first.
    QList<QByteArray> jobs();
    // Waits until at least `count` jobs have ended.
    bool waitForJobs(int count, int timeoutMs = 5000);

private:
    void run();
    void serve(int fd);

    int m_listen = -1;
    QString m_host;
    int m_port = 0;
    std::atomic<Mode> m_mode{Mode::Ready};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_jobEnded;
    QList<QByteArray> m_jobs;
    QList<int> m_idle; // connections of a printer that reads nothing
};
