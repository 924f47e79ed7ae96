// What one step changed of what the table shows: one value, which the window applies and the narrator reads.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// One seat's part of a step. A seat whose controls went and were made again within the step (each
// new game replaces them) is both gone and made; what is set is what the new controls show.
struct SeatChanges {
    bool gone = false; // the seat's controls from before the step are gone
    bool made = false; // the seat's controls are made anew
    std::optional<QString> name;
    std::optional<QString> vote;
    std::optional<QImage> picture;
    // What a reader hears the picture show: the role, or that the seat is out.
    std::optional<QString> description;

    bool changed() const { return gone || made || name || vote || picture || description; }
};

struct StepChanges {
    std::vector<std::string> lines; // the log lines added, oldest first, as the table wrote them
    std::optional<QString> prompt;
    std::optional<QString> caption; // the main button's
    std::optional<bool> enabled;    // the main button's
    bool mainShown = false;         // the main button was shown
    std::vector<SeatChanges> seats; // by seat, as far as the last seat that changed
};
