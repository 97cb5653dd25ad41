// The figure title: the first record of LEGEND.AUX, or typed by the user.
#include <string>

#include "common/records.h"
#include "current/kuro5/kuro5.h"
#include "platform/platform.h"

namespace kuro5 {
namespace {

// The first 58 characters of a line, a shorter one padded with blanks.
std::string TitleOf(std::string line) {
  line.resize(kTitleWidth, ' ');
  return line;
}

void Beep(common::StageConsole& console) { console.Record(" \a"); }

std::string AskForTitle(common::StageConsole& console) {
  Beep(console);
  console.Record("");
  console.Record("");
  console.WriteFree({" Enter title for the figure of reconstructed "});
  console.WriteFree({"                current field"});
  console.Record("");
  console.Record("");
  return TitleOf(console.ReadLine());
}

}  // namespace

std::string FigureTitle(common::StageConsole& console) {
  std::string title;
  if (platform::CanOpenForReading("LEGEND.AUX")) {
    common::RecordReader legend = common::RecordReader::Open("LEGEND.AUX");
    title = TitleOf(legend.ReadLineOrThrow());
  } else {
    title = AskForTitle(console);
  }
  console.Record("");
  console.Record("");
  return title;
}

}  // namespace kuro5
