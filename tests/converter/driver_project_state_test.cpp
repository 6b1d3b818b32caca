// The table of a project folder's states: whatever a run does, or whatever ends it, the state it
// leaves is one the next run starts from and can finish.
#include "driver/project_state.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tessel {
namespace {

constexpr ProjectStep kSteps[] = {ProjectStep::start,   ProjectStep::copy, ProjectStep::place_set,
                                  ProjectStep::confirm, ProjectStep::fail, ProjectStep::stop,
                                  ProjectStep::crash,   ProjectStep::wait, ProjectStep::leave};

std::string name(ProjectState state) { return std::string(state_info(state).name); }

// Returns true when a run that starts on `state` and is not interrupted reaches `complete`.
bool finishes(ProjectState state) {
  for (std::size_t steps = 0; steps < kProjectStates.size(); ++steps) {
    std::optional<ProjectState> next;
    for (const ProjectStep step : {ProjectStep::start, ProjectStep::copy, ProjectStep::place_set, ProjectStep::confirm})
      if (!next) next = next_state(state, step);
    if (!next) return false;
    state = *next;
    if (state == ProjectState::complete) return true;
  }
  return false;
}

TEST(ProjectStates, EveryStateIsListedOnceAndEveryTransitionIsUnambiguous) {
  std::set<ProjectState> listed;
  for (const ProjectStateInfo& info : kProjectStates) {
    EXPECT_TRUE(listed.insert(info.state).second) << info.name;
    EXPECT_FALSE(info.record.empty()) << info.name << ": the record's content in it is written down";
  }
  std::set<std::pair<ProjectState, ProjectStep>> from;
  for (const ProjectTransition& transition : kProjectTransitions) {
    EXPECT_TRUE(listed.contains(transition.from) && listed.contains(transition.to))
        << name(transition.from) << " to " << name(transition.to);
    EXPECT_TRUE(from.emplace(transition.from, transition.step).second)
        << name(transition.from) << " has two ways out by one step";
  }
}

// A run holding the lock can fail, be stopped, crash or have another run wait on it at any
// moment; a project no run holds is one a run can start on.
TEST(ProjectStates, EveryInterruptionIsProvidedForWhereItCanHappen) {
  for (const ProjectStateInfo& info : kProjectStates) {
    SCOPED_TRACE(std::string(info.name));
    if (info.running) {
      for (const ProjectStep step : {ProjectStep::fail, ProjectStep::stop, ProjectStep::crash, ProjectStep::wait})
        EXPECT_TRUE(next_state(info.state, step)) << "step " << int(step);
      EXPECT_FALSE(next_state(info.state, ProjectStep::start)) << "a run starts only on a project no run holds";
      const ProjectState crashed = *next_state(info.state, ProjectStep::crash);
      EXPECT_FALSE(state_info(crashed).running) << "a crashed run holds no lock";
    } else {
      EXPECT_TRUE(next_state(info.state, ProjectStep::start)) << "a run can start here";
    }
  }
}

// From `none`, every sequence of steps up to a length visits only recoverable states, and from
// each a run that starts there (once no run holds it) finishes the project.
TEST(ProjectStates, EverySequenceOfStepsLeavesAStateTheNextRunFinishes) {
  std::set<ProjectState> reached{ProjectState::none};
  std::vector<ProjectState> frontier{ProjectState::none};
  std::map<ProjectState, std::string> path{{ProjectState::none, "none"}};
  for (int depth = 0; depth < 12 && !frontier.empty(); ++depth) {
    std::vector<ProjectState> next_frontier;
    for (const ProjectState state : frontier) {
      for (const ProjectStep step : kSteps) {
        const std::optional<ProjectState> next = next_state(state, step);
        if (!next) continue;
        const std::string how = path[state] + " -" + std::to_string(int(step)) + "-> " + name(*next);
        EXPECT_TRUE(state_info(*next).recoverable) << how;
        if (reached.insert(*next).second) {
          path[*next] = how;
          next_frontier.push_back(*next);
        }
      }
    }
    frontier = std::move(next_frontier);
  }
  for (const ProjectState state : reached) {
    SCOPED_TRACE(path[state]);
    if (state_info(state).running) continue;  // the run holding it goes on or ends first
    EXPECT_TRUE(finishes(state)) << name(state) << ": a run that starts here completes the project";
  }
  EXPECT_EQ(reached.size(), kProjectStates.size()) << "every state listed can be reached";
}

// The outcomes the conversion relies on: a first conversion that fails or is stopped leaves
// nothing; a re-conversion leaves the project it found; a run past placing its set finishes; a
// run that finds a complete project's set unchanged leaves it complete, and so does whatever ends
// it before it writes.
TEST(ProjectStates, FailuresAndStopsLeaveWhatTheRunFound) {
  struct Case {
    ProjectState from;
    ProjectStep step;
    ProjectState to;
  };
  const Case cases[] = {
      {ProjectState::first_started, ProjectStep::stop, ProjectState::none},
      {ProjectState::first_copying, ProjectStep::stop, ProjectState::none},
      {ProjectState::first_copying, ProjectStep::fail, ProjectState::none},
      {ProjectState::again_copying, ProjectStep::stop, ProjectState::interrupted},
      {ProjectState::again_copying, ProjectStep::fail, ProjectState::interrupted},
      {ProjectState::again_placed, ProjectStep::stop, ProjectState::again_placed},
      {ProjectState::first_placed, ProjectStep::confirm, ProjectState::complete},
      {ProjectState::interrupted, ProjectStep::start, ProjectState::again_started},
      {ProjectState::complete, ProjectStep::start, ProjectState::checking},
      {ProjectState::checking, ProjectStep::leave, ProjectState::complete},
      {ProjectState::checking, ProjectStep::crash, ProjectState::complete},
      {ProjectState::checking, ProjectStep::copy, ProjectState::again_copying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.from) + " by step " + std::to_string(int(c.step)));
    EXPECT_EQ(next_state(c.from, c.step), c.to);
  }
}

}  // namespace
}  // namespace tessel
