// ZrPlatformFailure: routes the runtime's last-resort failures (termination, pure virtual calls) to one handler.
#pragma once

using ZrPlatformFailureHandler = void (*)();

// The handler must not return; null restores the runtime's own behaviour.
void ZrPlatformSetFailureHandler(ZrPlatformFailureHandler handler);
ZrPlatformFailureHandler ZrPlatformGetFailureHandler();
// Writes a text to standard output and flushes it; for messages that no logger can hold.
void ZrPlatformWriteStdout(const char* text);
// The debugger's output channel: standard error here, flushed, so a text written before any logger exists is seen.
void ZrPlatformDebugOutput(const char* text);
