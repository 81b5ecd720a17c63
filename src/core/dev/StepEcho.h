#pragma once
// The --log-events diagnostic: while it is on, the game writes one line to
// standard output for each interface command it takes, each notice it shows,
// each message card the message page opens and each step of a battle's
// state, so that a script driving the game by mouse can follow where the
// game is. Off, nothing is written.

#include <string>

void SetStepEcho(bool on);
bool StepEchoOn();
// Writes the line and flushes it at once, while the echo is on.
void EchoStep(const std::string& line);
// "Event NAME parameter" for a UI event, NAME from the compiled event code
// table (the number when the code lies outside it).
void EchoEvent(int code, int parameter);
