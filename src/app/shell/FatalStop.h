#pragma once
// The errors that end the program at once: the message box, the same text on
// standard error (so a run without a screen says why), and a non-zero exit.

inline constexpr const char* kShaderModelStop = "Sarvane Ormhold requires DirectX Shader 3.0 support\n\nShutting Down";
inline constexpr const char* kDataError102 = "Data Error 102 Shutting Down";
inline constexpr int kFatalExitCode = 1;

// Shows the text and writes it to standard error; the caller ends the program.
void ReportFatal(const char* text);
// Reports the text and ends the process with kFatalExitCode.
[[noreturn]] void FatalExit(const char* text);
