#pragma once
// The help pages: each a function that builds a new list of rich-text runs,
// shown by HelpDialog. A page is headings (size 30, green) and body lines
// (size 25, white, most beginning "· "), its sections separated and the page
// closed by an empty line.

#include "src/Functions.h"

namespace game {

class Platform;

class HelpText {
public:
    // In the order of the table of pages; the main page depends on the channel.
    static RichElements helpChuancheng();
    static RichElements helpQianghua();
    static RichElements helpEnchant();
    static RichElements helpFriendShre();
    static RichElements helpRonglian();
    static RichElements helpDaZao();
    static RichElements helpTunshi();
    static RichElements helpXilian();
    static RichElements helpSkill();
    static RichElements helpMain(const Platform& platform);
    static RichElements helpGemEmbed();
    static RichElements helpGemUp();
    static RichElements helpGvg();
    static RichElements helpClub();
    static RichElements helpClubPvp();
    static RichElements helpClubSkill();
    static RichElements helpClubBuild();
    static RichElements helpClubExchange();
    static RichElements helpTeShuDaZao();
    static RichElements helpHonorExchange();
    static RichElements helpPartnerZhuanjing();
    static RichElements helpPartnerSkill();
    static RichElements helpTower();
    static RichElements InfluenceHelp();
    static RichElements InfluenceSetInfoHelp();
    static RichElements InfluenceGrpClashHelp();
    static RichElements InfluenceGrpClashInfoHelp();
    static RichElements SkillUpgradeHelp();
    static RichElements Activity31Help();
    static RichElements helpPowerEle();
    static RichElements helpActivity34();
    static RichElements SeniorStart();
    static RichElements SeniorNext();
    static RichElements AbyssHelp();
    static RichElements MeltHelp();
    static RichElements SeniorChange();
    static RichElements SuitHelp();
    static RichElements ManorMine();
    static RichElements ManorSmithy();
    static RichElements ManorMarket();
    static RichElements ManorMajor();
    static RichElements ManorTrain();
};

}  // namespace game
