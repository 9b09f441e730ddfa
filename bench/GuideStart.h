// The guide's own start in process, as the start-up benchmarks measure it: the main window built
// from the compiled-in description and shown, until every ring has made its images (the first
// complete paint). The caller ends the window, inside or outside what it times.
#pragma once

#include "EventLoop.h"
#include "SetupCtrls.h"
#include "template.h"

#include <algorithm>
#include <memory>
#include <vector>

inline std::unique_ptr<TMainForm> StartGuideToFirstCompletePaint() {
  auto form = std::make_unique<TMainForm>(nullptr);
  std::vector<TBoardHighlight*> rings;
  TBoardImage* board = form->BoardImage1;
  for (int i = 0; i < board->ControlCount(); ++i)
    if (auto* h = qobject_cast<TBoardHighlight*>(board->Controls(i))) rings.push_back(h);
  form->Show();
  RunUntil([&] { return std::all_of(rings.begin(), rings.end(), [](auto* h) { return h->Prepared(); }); });
  return form;
}
