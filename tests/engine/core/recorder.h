// A component that writes every hook it receives into a shared journal, so tests can assert on order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace qr::testing {

// Entries keep the order in which they were added, duplicates included, so an index works as a
// point in time: a test compares two IndexOf results to see which hook ran first.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines)
            n += l == line;
        return n;
    }
    // Gives the first match only. An absent line yields -1, which compares as earlier than a
    // present one, so check presence before comparing order.
    int IndexOf(const std::string& line) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

// The journal is borrowed and must outlive the component, since OnDestroy still writes to it.
// Recorders may share one journal; the tag tells their lines apart, as in "a.Awake" and "b.Awake".
class Recorder : public Component {
  public:
    Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { journal_->Add(tag_ + ".Awake"); }
    void OnEnable() override { journal_->Add(tag_ + ".OnEnable"); }
    void Start() override { journal_->Add(tag_ + ".Start"); }
    void FixedUpdate() override { journal_->Add(tag_ + ".FixedUpdate"); }
    void Update() override { journal_->Add(tag_ + ".Update"); }
    void LateUpdate() override { journal_->Add(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal_->Add(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal_->Add(tag_ + ".OnDestroy"); }

  private:
    Journal* journal_;
    std::string tag_;
};

}  // namespace qr::testing
