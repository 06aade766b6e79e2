#pragma once
// Every widget header at once.

#include "engine/ui/Animation.h"
#include "engine/ui/Assets.h"
#include "engine/ui/BMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Font.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/Widget.h"
