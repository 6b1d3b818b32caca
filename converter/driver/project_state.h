// The states a project folder passes through while conversions write into it, and every way from
// one to the next, as one table. A conversion moves its project along the table only; the table
// shows what the record holds in each state, and which states a run may leave behind (crashed,
// failed, stopped, or waited for by another run) so that the next run starts from it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tessel {

enum class ProjectState {
  none,           // no project folder, or one without a record
  first_started,  // a first conversion holds the lock in the folders it made
  first_copying,  // it copies the samples
  first_placed,   // its set is in place
  complete,       // every file in place is one the record holds
  checking,       // a re-conversion holds the lock on a complete project and compares it with the record
  again_started,  // a re-conversion holds the lock on a project a run before left unfinished
  again_copying,  // it copies the samples
  again_placed,   // its new set is in place
  interrupted,    // a run ended before it finished; every file in place is one the record vouches for
};

enum class ProjectStep {
  start,      // take the lock, and take over what the run before left
  copy,       // the record expects the copies, which are then put in place
  place_set,  // the record expects the set, which is then put in place
  confirm,    // the record holds the new set and where it came from
  fail,       // an operation failed: what this run added is taken away again
  stop,       // the process was asked to stop
  crash,      // the process ended at once (killed, power cut): nothing more is written
  wait,       // a second run waits for the lock, changing nothing until it holds it
  leave,      // the set is what the record says it was built from: the run lets go, writing nothing
};

struct ProjectStateInfo {
  ProjectState state;
  std::string_view name;
  bool running;      // a run holds the lock
  bool recoverable;  // a run may leave the project so, and the next run starts from it
  std::string_view record;
};

inline constexpr std::array kProjectStates = {
    ProjectStateInfo{ProjectState::none, "none", false, true, "no record"},
    ProjectStateInfo{ProjectState::first_started, "first conversion started", true, true, "no record"},
    ProjectStateInfo{ProjectState::first_copying, "first conversion copying", true, true,
                     "every copy expected (made fresh); then the copies made, the set expected (fresh)"},
    ProjectStateInfo{ProjectState::first_placed, "first conversion's set in place", true, true,
                     "the copies made, the set expected (fresh)"},
    ProjectStateInfo{ProjectState::complete, "complete", false, true,
                     "every file written, the sets referring to each, each set's origin; nothing expected"},
    ProjectStateInfo{ProjectState::checking, "re-conversion checking", true, true,
                     "as complete; a set in place as written but moved or copied since is now written"},
    ProjectStateInfo{ProjectState::again_started, "re-conversion started", true, true,
                     "as the run before left it; a set in place that it expected is now written"},
    ProjectStateInfo{ProjectState::again_copying, "re-conversion copying", true, true,
                     "the files before written; each new copy expected (fresh, or beside the recorded one); "
                     "then the new copies written, the new set expected beside the old one and referring to them"},
    ProjectStateInfo{ProjectState::again_placed, "re-conversion's set in place", true, true,
                     "the new copies written, the new set expected beside the old one"},
    ProjectStateInfo{ProjectState::interrupted, "interrupted", false, true,
                     "every file in place written or expected (the old and the new where both may be there)"},
};

struct ProjectTransition {
  ProjectState from;
  ProjectStep step;
  ProjectState to;
};

// Every transition there is. A step not listed for a state does not happen in it.
inline constexpr std::array kProjectTransitions = {
    ProjectTransition{ProjectState::none, ProjectStep::start, ProjectState::first_started},
    ProjectTransition{ProjectState::first_started, ProjectStep::copy, ProjectState::first_copying},
    ProjectTransition{ProjectState::first_started, ProjectStep::fail, ProjectState::none},
    ProjectTransition{ProjectState::first_started, ProjectStep::stop, ProjectState::none},
    ProjectTransition{ProjectState::first_started, ProjectStep::crash, ProjectState::interrupted},
    ProjectTransition{ProjectState::first_started, ProjectStep::wait, ProjectState::first_started},
    ProjectTransition{ProjectState::first_copying, ProjectStep::place_set, ProjectState::first_placed},
    ProjectTransition{ProjectState::first_copying, ProjectStep::fail, ProjectState::none},
    ProjectTransition{ProjectState::first_copying, ProjectStep::stop, ProjectState::none},
    ProjectTransition{ProjectState::first_copying, ProjectStep::crash, ProjectState::interrupted},
    ProjectTransition{ProjectState::first_copying, ProjectStep::wait, ProjectState::first_copying},
    ProjectTransition{ProjectState::first_placed, ProjectStep::confirm, ProjectState::complete},
    // Past placing its set a run finishes: the set in place is vouched for, and undoing it
    // would cost more than the one write that confirms it.
    ProjectTransition{ProjectState::first_placed, ProjectStep::fail, ProjectState::interrupted},
    ProjectTransition{ProjectState::first_placed, ProjectStep::stop, ProjectState::first_placed},
    ProjectTransition{ProjectState::first_placed, ProjectStep::crash, ProjectState::interrupted},
    ProjectTransition{ProjectState::first_placed, ProjectStep::wait, ProjectState::first_placed},
    // A run on a complete project first checks whether its set is still what the record says it
    // was built from; then it lets go, and the project stays as it is, record and all. Nothing is
    // written before it goes on, so whatever ends it leaves the project complete.
    ProjectTransition{ProjectState::complete, ProjectStep::start, ProjectState::checking},
    ProjectTransition{ProjectState::checking, ProjectStep::leave, ProjectState::complete},
    ProjectTransition{ProjectState::checking, ProjectStep::copy, ProjectState::again_copying},
    ProjectTransition{ProjectState::checking, ProjectStep::fail, ProjectState::complete},
    ProjectTransition{ProjectState::checking, ProjectStep::stop, ProjectState::complete},
    ProjectTransition{ProjectState::checking, ProjectStep::crash, ProjectState::complete},
    ProjectTransition{ProjectState::checking, ProjectStep::wait, ProjectState::checking},
    ProjectTransition{ProjectState::again_started, ProjectStep::copy, ProjectState::again_copying},
    ProjectTransition{ProjectState::again_started, ProjectStep::fail, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_started, ProjectStep::stop, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_started, ProjectStep::crash, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_started, ProjectStep::wait, ProjectState::again_started},
    ProjectTransition{ProjectState::again_copying, ProjectStep::place_set, ProjectState::again_placed},
    ProjectTransition{ProjectState::again_copying, ProjectStep::fail, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_copying, ProjectStep::stop, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_copying, ProjectStep::crash, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_copying, ProjectStep::wait, ProjectState::again_copying},
    ProjectTransition{ProjectState::again_placed, ProjectStep::confirm, ProjectState::complete},
    ProjectTransition{ProjectState::again_placed, ProjectStep::fail, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_placed, ProjectStep::stop, ProjectState::again_placed},
    ProjectTransition{ProjectState::again_placed, ProjectStep::crash, ProjectState::interrupted},
    ProjectTransition{ProjectState::again_placed, ProjectStep::wait, ProjectState::again_placed},
    // A failed or stopped re-conversion takes its fresh copies and its own expectations away and
    // keeps the ones it found, so the project is the one it started on, complete or interrupted.
    ProjectTransition{ProjectState::interrupted, ProjectStep::start, ProjectState::again_started},
};

// Returns the state `step` leads to from `from`, or nothing when the step does not happen there.
constexpr std::optional<ProjectState> next_state(ProjectState from, ProjectStep step) {
  for (const ProjectTransition& transition : kProjectTransitions)
    if (transition.from == from && transition.step == step) return transition.to;
  return std::nullopt;
}

// Returns what the table says of `state`.
constexpr const ProjectStateInfo& state_info(ProjectState state) {
  for (const ProjectStateInfo& info : kProjectStates)
    if (info.state == state) return info;
  return kProjectStates.front();
}

}  // namespace tessel
