#pragma once

#include "game/levels/CatPuzzle.h"

namespace lurkpaw {

// Two answers on frame 1: falseBtn plays the wrong answer on frame 2 (movFrame2), whose "reset"
// brings the question back; trueBtn shows the cat on frame 3 (movFrame3). Each frame's script
// binds the children of its frame, so a question that comes back has live answers again.
class TwoAnswerPuzzle : public CatPuzzle {
public:
    explicit TwoAnswerPuzzle(const CatPuzzleDef& def);

private:
    void frame1();
    void frame2();
    void frame3();
    void listenToAnswers(bool on);
    void onWrong(runtime::Event&);
    void onReset(runtime::Event&);
    void onRight(runtime::Event&);
    void onCat(runtime::Event&);
    void listenToCat(bool on);

    runtime::DisplayObject* m_false = nullptr;
    runtime::DisplayObject* m_true = nullptr;
    runtime::DisplayObject* m_wrong = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
};

}  // namespace lurkpaw
