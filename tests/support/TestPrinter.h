#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A thermal printer on the network, for tests: listens on 127.0.0.1, port
// 9100 when it is free (else any free port: tests may run side by side),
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
    int m_port = 0;
    std::atomic<Mode> m_mode{Mode::Ready};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_jobEnded;
    QList<QByteArray> m_jobs;
    QList<int> m_idle; // connections of a printer that reads nothing
};
