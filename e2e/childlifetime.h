#pragma once

class QProcess;

// Ties the life of the process that QProcess starts to this one: however
// this process ends, killed or not, the child gets SIGTERM, so no server or
// game outlives a test that was stopped.
void endWithThisProcess(QProcess &process);
