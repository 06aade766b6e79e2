#pragma once
// Every dialog the events board opens by an event id, by its registry name
// and layout. Each stands here as the shared event-dialog form until its own
// rules are built; it then becomes a class of its own file, deriving from
// EventDialog (or BoardEventDialog), and leaves this list.

#include "src/UI/Dialog/EventDialog.h"

namespace game {

// Special events (ids 20001 to 20004), shown with the board.
using ActLevel_1 = BoardEventDialogOf<"ActLevel_1", "res/ui/actLevel_1.json">;
using ActLevel_2 = BoardEventDialogOf<"ActLevel_2", "res/ui/actLevel_2.json">;
using ActLevel_3 = BoardEventDialogOf<"ActLevel_3", "res/ui/actLevel_3.json">;
using ActLevel_4 = BoardEventDialogOf<"ActLevel_4", "res/ui/actLevel_4.json">;

// Events (ids 10000 + n).
using Activity32 = EventDialogOf<"Activity32", "res/ui/activity32.json">;
using Activity1 = EventDialogOf<"Activity1", "res/ui/activity.json">;
using Activity2 = EventDialogOf<"Activity2", "res/ui/activity2.json">;
using Activity3 = EventDialogOf<"Activity3", "res/ui/activity3.json">;
using Activity5 = EventDialogOf<"Activity5", "res/ui/activity5.json">;
using Activity9 = EventDialogOf<"Activity9", "res/ui/activity9.json">;
using Activity4 = EventDialogOf<"Activity4", "res/ui/activity4.json">;
using Activity47 = EventDialogOf<"Activity47", "res/ui/activity47.json">;
using Activity6 = EventDialogOf<"Activity6", "res/ui/activity6.json">;
using Activity8 = EventDialogOf<"Activity8", "res/ui/activity8.json">;
using Activity7 = EventDialogOf<"Activity7", "res/ui/activity7.json">;
using Activity12 = EventDialogOf<"Activity12", "res/ui/activity12.json">;
using Activity20 = EventDialogOf<"Activity20", "res/ui/Activity20.json">;
using Activity28 = EventDialogOf<"Activity28", "res/ui/activity28.json">;
using Activity10 = EventDialogOf<"Activity10", "res/ui/activity10.json">;
using Activity27 = EventDialogOf<"Activity27", "res/ui/activity27.json">;
using Activity11 = EventDialogOf<"Activity11", "res/ui/gift-zhekou.json">;
using Activity13 = EventDialogOf<"Activity13", "res/ui/activity13.json">;
using Activity14 = EventDialogOf<"Activity14", "res/ui/activity14.json">;
using Activity21 = EventDialogOf<"Activity21", "res/ui/Activity21.json">;
using Activity30 = EventDialogOf<"Activity30", "res/ui/activity30.json">;
using Activity2002 = EventDialogOf<"Activity2002", "res/ui/activity2002.json">;
using Activity15 = EventDialogOf<"Activity15", "res/ui/activity15.json">;
using Activity16 = EventDialogOf<"Activity16", "res/ui/activity16.json">;
using Activity17 = EventDialogOf<"Activity17", "res/ui/Activity_Singles_Day.json">;
using Activity19 = EventDialogOf<"Activity19", "res/ui/Activity19.json">;
using Activity23 = EventDialogOf<"Activity23", "res/ui/activity23.json">;
using Activity24 = EventDialogOf<"Activity24", "res/ui/activity24.json">;
using Activity29 = EventDialogOf<"Activity29", "res/ui/activity29.json">;
using Activity34 = EventDialogOf<"Activity34", "res/ui/activity34.json">;
using Activity31 = EventDialogOf<"Activity31", "res/ui/activity31.json">;
using Activity33 = EventDialogOf<"Activity33", "res/ui/activity33.json">;
using Activity35 = EventDialogOf<"Activity35", "res/ui/activity35.json">;
using Activity51 = EventDialogOf<"Activity51", "res/ui/activity51.json">;

}  // namespace game
