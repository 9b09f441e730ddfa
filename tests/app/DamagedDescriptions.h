// Descriptions made to hurt the reader (test_hostile_descriptions.cpp) and the real
// description damaged one fault at a time (test_description_faults.cpp), for the tests of
// every tool that reads descriptions.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

struct HostileText {
  std::string name;
  std::function<QByteArray()> text;
};
std::vector<HostileText> HostileDescriptionTexts();

struct DescriptionDamage {
  std::string name;
  QString find;     // text of the real description to change (empty: none)
  QString replace;  // its replacement
  std::function<QByteArray(QByteArray)> photo;  // damage to the photograph, if any
};
std::vector<DescriptionDamage> DescriptionDamages();
