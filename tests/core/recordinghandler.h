/*
 * Turns each message into one line of text in calls and stores the address of its window in
 * windows. The message methods funnel through seen(), which records first and then picks the
 * answer, so a call is on record whatever it returns. Tests compare the texts literally, which
 * makes their exact format something callers rely on.
 */
#pragma once

// A message handler that writes down every call, with its arguments, and answers as told.

#include "core/kormessagehandler.h"
#include "core/korwindow.h"

#include <deque>
#include <string>
#include <vector>

class RecordingHandler : public KORMessageHandler
{
public:
    explicit RecordingHandler(bool answer = false) : answer(answer) {}

    // Neither this nor removeHandler keeps the pointer or adds to windows, so calls and windows
    // match index by index only as long as neither has been called.
    void addHandler(KORMessageHandler*) override { note("addHandler"); }
    void removeHandler(KORMessageHandler*) override { note("removeHandler"); }
    bool onActivate(KORWindow& w) override { return seen(w, "onActivate"); }
    bool onActivateApp(KORWindow& w) override { return seen(w, "onActivateApp"); }
    bool onCharacter(KORWindow& w, char c) override
    {
        // A char above 127 may be negative; without the cast '\xE9' could read -23 instead of 233.
        return seen(w, "onCharacter(" + std::to_string(static_cast<unsigned char>(c)) + ")");
    }
    bool onDestroy(KORWindow& w) override { return seen(w, "onDestroy"); }
    bool onDeactivate(KORWindow& w) override { return seen(w, "onDeactivate"); }
    bool onDeactivateApp(KORWindow& w) override { return seen(w, "onDeactivateApp"); }
    bool onKeyDown(KORWindow& w, KORKeyID k) override { return seen(w, "onKeyDown(" + std::to_string(k) + ")"); }
    bool onKeyUp(KORWindow& w, KORKeyID k) override { return seen(w, "onKeyUp(" + std::to_string(k) + ")"); }
    bool onLeftButtonDoubleClick(KORWindow& w) override { return seen(w, "onLeftButtonDoubleClick"); }
    bool onLeftButtonDown(KORWindow& w) override { return seen(w, "onLeftButtonDown"); }
    bool onLeftButtonUp(KORWindow& w) override { return seen(w, "onLeftButtonUp"); }
    bool onMiddleButtonDoubleClick(KORWindow& w) override { return seen(w, "onMiddleButtonDoubleClick"); }
    bool onMiddleButtonDown(KORWindow& w) override { return seen(w, "onMiddleButtonDown"); }
    bool onMiddleButtonUp(KORWindow& w) override { return seen(w, "onMiddleButtonUp"); }
    bool onMouseMove(KORWindow& w, const KORPoint& p) override { return seen(w, "onMouseMove" + text(p)); }
    bool onMove(KORWindow& w, const KORPoint& p) override { return seen(w, "onMove" + text(p)); }
    bool onPaint(KORWindow& w) override { return seen(w, "onPaint"); }
    bool onRightButtonDoubleClick(KORWindow& w) override { return seen(w, "onRightButtonDoubleClick"); }
    bool onRightButtonDown(KORWindow& w) override { return seen(w, "onRightButtonDown"); }
    bool onRightButtonUp(KORWindow& w) override { return seen(w, "onRightButtonUp"); }
    bool onSize(KORWindow& w, const KORPoint& s) override { return seen(w, "onSize" + text(s)); }

    // Answers front first; then the standing answer.
    std::deque<bool> answers;
    bool answer;
    // In order of arrival, and never cleared here.
    std::vector<std::string> calls;
    // Not owned; the addresses serve for comparison and may outlive the windows they point to.
    std::vector<const KORWindow*> windows;

private:
    static std::string text(const KORPoint& p) { return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")"; }
    void note(const std::string& call) { calls.push_back(call); }
    // With answers holding false and answer set to true, the first call returns false and each
    // later one true.
    bool seen(KORWindow& window, const std::string& call)
    {
        note(call);
        windows.push_back(&window);
        if (answers.empty())
            return answer;
        // Copied before pop_front() destroys the element that front() refers to.
        const bool next = answers.front();
        answers.pop_front();
        return next;
    }
};
